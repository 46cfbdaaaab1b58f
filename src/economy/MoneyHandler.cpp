#include "economy/MoneyHandler.h"

#include "core/Context.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <type_traits>
#include <variant>

namespace Orv::Wardhopper {

static_assert(MoneyHandler::MoneyStoreKey.ends_with(MoneyHandler::MoneySaveKey), "the store key is the save key's");

namespace {
// Made on the first use of the money store in a context and kept for the context's lifetime,
// so the balance in memory carries over scene loads.
struct MoneyStore {
    MoneyStore() { purchase.Reserve(PurchaseWrites, PurchaseKeyBytes); }

    // The balance and what it bought, as one batch: kept, so a purchase during play allocates
    // nothing. Room for the upgrades' four levels or a district, with keys of up to 48 bytes.
    static constexpr std::size_t PurchaseWrites = 8;
    static constexpr std::size_t PurchaseKeyBytes = 48;
    Kiln::SettingsBatch purchase;
    Kiln::Event<int> onValueAdded;
    Kiln::Event<int> onValueSubtracted;
    Kiln::Event<int> onValueChanged;
    Kiln::Event<> onNotEnoughMoney;
    // Never below 0: a damaged store's negative balance reads as nothing.
    IntDataValueSavable moneyData { std::string(MoneyHandler::MoneySaveKey), { 0, std::numeric_limits<int>::max() } };
};

MoneyStore& Store()
{
    return Kiln::Context::Current().Get<MoneyStore>();
}
} // namespace

Kiln::Event<int>& MoneyHandler::OnValueAdded()
{
    return Store().onValueAdded;
}
Kiln::Event<int>& MoneyHandler::OnValueSubtracted()
{
    return Store().onValueSubtracted;
}
Kiln::Event<int>& MoneyHandler::OnValueChanged()
{
    return Store().onValueChanged;
}
Kiln::Event<>& MoneyHandler::OnNotEnoughMoney()
{
    return Store().onNotEnoughMoney;
}
IntDataValueSavable& MoneyHandler::MoneyData()
{
    return Store().moneyData;
}

void MoneyHandler::AddMoney(int addedValue)
{
    if (addedValue < 0)
        throw std::out_of_range("ArgumentOutOfRange_BadAddedValue");
    MoneyStore& store = Store();
    const int balance = store.moneyData.Value();
    // Summed wide so a balance near the top saturates rather than wrapping to a negative one.
    const std::int64_t sum = static_cast<std::int64_t>(balance) + addedValue;
    const int newBalance
        = sum > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(sum);
    // Near the top the credit shrinks: a balance of 2147483600 plus 100 stops at 2147483647, so 47
    // is reported.
    const int credited = static_cast<int>(static_cast<std::int64_t>(newBalance) - balance);
    store.moneyData.SetValue(newBalance);
    store.onValueAdded.Raise(credited);
    // The balance is read again rather than taken from the local, so a change made by a listener
    // of the previous event is included in what is reported and saved.
    store.onValueChanged.Raise(store.moneyData.Value());
    SaveMoneyData();
}

void MoneyHandler::SubtractMoney(int subtractValue)
{
    Pay(subtractValue, nullptr);
}

bool MoneyHandler::SubtractMoney(int subtractValue, const Kiln::SettingsBatch& alongside)
{
    return Pay(subtractValue, &alongside);
}

bool MoneyHandler::Pay(int subtractValue, const Kiln::SettingsBatch* alongside)
{
    if (subtractValue < 0)
        throw std::out_of_range("ArgumentOutOfRange_BadSubtractedValue");
    MoneyStore& store = Store();
    const int balance = store.moneyData.Value();
    // Both sides are non-negative here (the store never goes below 0), so this cannot overflow.
    if (static_cast<std::int64_t>(balance) - subtractValue >= 0) {
        store.moneyData.SetValue(balance - subtractValue);
        store.onValueSubtracted.Raise(subtractValue);
        store.onValueChanged.Raise(store.moneyData.Value());
        if (!alongside) {
            SaveMoneyData();
            return true;
        }
        Kiln::SettingsBatch& batch = store.purchase;
        batch.Clear();
        store.moneyData.SaveInto(batch);
        for (const Kiln::SettingsBatch::Entry& entry : alongside->Entries())
            std::visit(
                [&](const auto& value) {
                    using V = std::decay_t<decltype(value)>;
                    if constexpr (std::is_same_v<V, int>)
                        batch.SetInt(entry.key, value);
                    else if constexpr (std::is_same_v<V, float>)
                        batch.SetFloat(entry.key, value);
                    else
                        batch.SetString(entry.key, value);
                },
                entry.value);
        Kiln::Context::Current().Settings().Apply(batch);
        return true;
    }
    store.onNotEnoughMoney.Raise();
    return false;
}

void MoneyHandler::SaveMoneyData()
{
    Store().moneyData.Save();
}

} // namespace Orv::Wardhopper
