/*
 * Adds coins to either balance by reading it, summing through Add and writing the result back.
 */
#include "mission/MissionCoins.h"

#include <climits>

#include "core/DataManager.h"
#include "core/SettingsKeys.h"
#include "platform/store/SettingsStore.h"

namespace hedgerow {

int MissionCoins::Add(int balance, int amount) {
  // Widened before adding, because int overflow is undefined: INT_MAX + 1 is held here as
  // 2147483648 and then cut back to INT_MAX.
  long long sum = static_cast<long long>(balance) + amount;
  if (sum > INT_MAX) return INT_MAX;
  if (sum < INT_MIN) return INT_MIN;
  return static_cast<int>(sum);
}

void MissionCoins::CreditTotalCoins(SettingsStore& store, int amount) {
  SettingsKeys::totalCoins.Write(store, Add(SettingsKeys::totalCoins.Read(store), amount));
}

void MissionCoins::CreditCoins(int amount) {
  if (DataManager* data = DataManager::Instance.Get()) data->SetCoins(Add(data->Coins(), amount));
}

}  // namespace hedgerow
