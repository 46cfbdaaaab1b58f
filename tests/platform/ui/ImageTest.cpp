// Image fill amounts stay within 0..1.
#include "platform/ui/UiFixture.h"

#include <cmath>
#include <utility>

namespace Kiln::Testing {
namespace {

class Image : public UiFixture { };

TEST_F(Image, ClampsItsFillAmount)
{
    Kiln::Image& image = MakeImage("I", MakeCanvas().Object(), { 0.0f, 0.0f }, { 10.0f, 10.0f });
    // NaN needs its own case because every ordered comparison with it is false, so a clamp built
    // from comparisons can let it through; here it must become 0.
    for (auto [in, out] : { std::pair { -1.0f, 0.0f }, { 0.4f, 0.4f }, { 2.5f, 1.0f }, { std::nanf(""), 0.0f } }) {
        image.SetFillAmount(in);
        EXPECT_EQ(image.FillAmount(), out) << in;
    }
}

} // namespace
} // namespace Kiln::Testing
