#pragma once
// The player's money: one balance, process-wide, kept in stored settings under
// "DataValue MoneyDataKey" and written at every change.
//
// All members are class-wide; the state behind them lives in the current Kiln::Context, so every
// test starts from an unread balance and empty events. Events are raised on the frame-loop thread
// inside the call that caused them, in subscription order, only when they have subscribers.
#include "economy/IntDataValueSavable.h"
#include "event/Event.h"
#include "storage/SettingsBatch.h"

#include <string_view>

namespace Orv::Wardhopper {

class MoneyHandler {
public:
    MoneyHandler() = delete;

    // Argument: the amount credited.
    static Kiln::Event<int>& OnValueAdded();
    // Argument: the amount paid.
    static Kiln::Event<int>& OnValueSubtracted();
    // Argument: the balance after the change.
    static Kiln::Event<int>& OnValueChanged();
    // A payment was refused because the balance does not cover it.
    static Kiln::Event<>& OnNotEnoughMoney();

    // The balance holder; read its Value(). The first read loads the stored balance (0 if none).
    static IntDataValueSavable& MoneyData();
    // MoneyData's save key, and the stored-settings key the balance is kept under ("DataValue "
    // and the save key, as every DataValueSavable keeps its value).
    static constexpr std::string_view MoneySaveKey = "MoneyDataKey";
    static constexpr std::string_view MoneyStoreKey = "DataValue MoneyDataKey";

    // Credits the amount, raises OnValueAdded then OnValueChanged, then saves. The balance stops
    // at the largest 32-bit value instead of wrapping; OnValueAdded then reports what was
    // actually credited. Throws std::out_of_range("ArgumentOutOfRange_BadAddedValue") for a
    // negative amount, before anything changes.
    static void AddMoney(int addedValue);
    // Pays the amount when the balance covers it (raises OnValueSubtracted, OnValueChanged, then
    // saves); otherwise raises only OnNotEnoughMoney and changes nothing. Callers that must know
    // the outcome compare MoneyData().Value() with the price first. Throws
    // std::out_of_range("ArgumentOutOfRange_BadSubtractedValue") for a negative amount.
    static void SubtractMoney(int subtractValue);
    // SubtractMoney for a purchase: when the balance covers the price, the new balance and the
    // writes in `alongside` (what the money bought) are stored in one transaction, so after a
    // kill at any moment the store holds both or neither. When it does not, only
    // OnNotEnoughMoney is raised and nothing of `alongside` is written. Returns whether it paid.
    static bool SubtractMoney(int subtractValue, const Kiln::SettingsBatch& alongside);
    // Writes the cached balance to stored settings.
    static void SaveMoneyData();

private:
    static bool Pay(int subtractValue, const Kiln::SettingsBatch* alongside);
};

} // namespace Orv::Wardhopper
