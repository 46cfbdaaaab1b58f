#include "economy/FloatDataValueSavable.h"
#include "economy/IntDataValueSavable.h"
#include "economy/StringDataValueSavable.h"

#include "support/EngineFixture.h"

#include <string>
#include <vector>

namespace Orv::Wardhopper {
namespace {

using DataValueSavableTest = Kiln::Testing::EngineFixture;

TEST_F(DataValueSavableTest, EachKindReadsItsDefaultThenRoundTripsUnderThePrefixedKey)
{
    IntDataValueSavable i { "Coins" };
    FloatDataValueSavable f { "Volume" };
    StringDataValueSavable s { "Name" };
    EXPECT_EQ(i.Value(), 0);
    EXPECT_EQ(f.Value(), 0.0f);
    EXPECT_EQ(s.Value(), "");

    i.SetValue(42);
    f.SetValue(0.5f);
    s.SetValue("Ada");
    // Writing caches only; nothing reaches stored settings before Save.
    EXPECT_FALSE(settings.HasKey("DataValue Coins"));
    i.Save();
    f.Save();
    s.Save();
    EXPECT_EQ(settings.GetInt("DataValue Coins"), 42);
    EXPECT_EQ(settings.GetFloat("DataValue Volume"), 0.5f);
    EXPECT_EQ(settings.GetString("DataValue Name"), "Ada");

    IntDataValueSavable i2 { "Coins" };
    FloatDataValueSavable f2 { "Volume" };
    StringDataValueSavable s2 { "Name" };
    EXPECT_EQ(i2.Value(), 42);
    EXPECT_EQ(f2.Value(), 0.5f);
    EXPECT_EQ(s2.Value(), "Ada");
}

TEST_F(DataValueSavableTest, LoadsOnceOnFirstReadAndRaisesOnEveryWrite)
{
    settings.SetInt("DataValue Coins", 3);
    IntDataValueSavable holder { "Coins" };
    std::vector<int> seen;
    holder.OnChangeValue.Subscribe([&](int v) { seen.push_back(v); });
    EXPECT_EQ(holder.Value(), 3);
    // Later outside changes to the store are not read again: the cache is the truth.
    settings.SetInt("DataValue Coins", 99);
    EXPECT_EQ(holder.Value(), 3);
    holder.SetValue(4);
    holder.SetValue(4);
    EXPECT_EQ(seen, (std::vector<int> { 4, 4 }));
}

TEST_F(DataValueSavableTest, NeitherAnEarlyWriteNorAnEarlySaveLosesData)
{
    settings.SetInt("DataValue Coins", 50);
    // A write before any read must not be replaced by the stored value at the first read.
    IntDataValueSavable written { "Coins" };
    written.SetValue(7);
    EXPECT_EQ(written.Value(), 7);

    // Saving a holder that was never read keeps what is stored instead of writing the default.
    IntDataValueSavable unread { "Coins" };
    unread.Save();
    EXPECT_EQ(settings.GetInt("DataValue Coins"), 50);
}

} // namespace
} // namespace Orv::Wardhopper
