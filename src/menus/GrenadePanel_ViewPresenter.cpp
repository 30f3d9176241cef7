/*
 * Sells grenades at a price that climbs with each purchase and takes in free ones from a reward.
 * The count is a copy of the DataManager's, loaded on activation and written back on every gain,
 * while the price factor is held by the panel alone. At the limit a label takes the place of the
 * price.
 */
#include "menus/GrenadePanel_ViewPresenter.h"

#include "core/DataManager.h"
#include "menus/ShopLinks.h"
#include "menus/ShopUi.h"
#include "platform/engine/Engine.h"

namespace hedgerow {

void GrenadePanel_ViewPresenter::ShowPrice() {
  ShopUi::SetText(text_grenadePrice, kPricePrefix + ShopUi::Number(Price()));
}

void GrenadePanel_ViewPresenter::ShowCount() {
  ShopUi::SetText(text_grenadeCounter, std::to_string(grenadeAmount) + kCounterSuffix);
  ShopUi::SetFill(grenadeFillImage, static_cast<float>(grenadeAmount) / kMaxGrenades);
}

void GrenadePanel_ViewPresenter::Activated() {
  DataManager* data = DataManager::Instance.Get();
  if (!data) return;
  grenadeAmount = data->Grenade();
  ShowCount();
  ShowPrice();
  if (grenadeAmount < kMaxGrenades) {
    ShopUi::SetUsable(btn_grenadeBuy, true);
  } else {
    ShopUi::SetUsable(btn_grenadeBuy, false);
    // Overwrites the price that ShowPrice has just written, so it has to come after that call.
    ShopUi::SetText(text_grenadePrice, kMaxLabel);
  }
}

void GrenadePanel_ViewPresenter::Buy_Grenade() {
  DataManager* data = DataManager::Instance.Get();
  if (!data) return;
  // Fixed before the factor is raised. At factor 1.5 and price 100 this purchase costs 150, and
  // the panel then shows 200. The cast drops any fraction.
  int cost = static_cast<int>(Price());
  if (data->Coins() < cost || grenadeAmount >= kMaxGrenades) {
    ShopLinks::ShowNotEnoughCoins();
    return;
  }
  ++grenadeAmount;
  grenadePriceMultiplier += kPriceStep;
  data->SetGrenade(grenadeAmount);
  data->SetCoins(data->Coins() - cost);
  ShopLinks::RefreshTopBar();
  if (grenadeAmount >= kMaxGrenades) {
    ShopUi::SetUsable(btn_grenadeBuy, false);
    ShopUi::SetText(text_grenadePrice, kMaxLabel);
    ShopLinks::PlayMaxedOut();
  } else {
    ShopUi::SetUsable(btn_grenadeBuy, true);
    ShowPrice();
  }
  ShowCount();
}

void GrenadePanel_ViewPresenter::Give_1_Grenade() {
  DataManager* data = DataManager::Instance.Get();
  if (!data) return;
  // Counts from the stored number and not from the panel's copy, which may be out of date when the
  // reward arrives. A stored 9 becomes 10; a stored 10 is left alone.
  int stored = data->Grenade();
  if (stored > kMaxGrenades - 1) return;
  data->SetGrenade(stored + 1);
  grenadeAmount = stored + 1;
  ShowCount();
}

void GrenadePanel_ViewPresenter::Reflect(TypeBuilder<GrenadePanel_ViewPresenter>& b) {
  using P = GrenadePanel_ViewPresenter;
  b.Field("btn_grenadeBuy", &P::btn_grenadeBuy)
      .Field("text_grenadePrice", &P::text_grenadePrice)
      .Field("text_grenadeCounter", &P::text_grenadeCounter)
      .Field("grenadeFillImage", &P::grenadeFillImage)
      .Field("grenadePrice", &P::grenadePrice)
      .Field("grenadePriceMultiplier", &P::grenadePriceMultiplier)
      .Op("Buy_Grenade", &P::Buy_Grenade)
      .Op("Give_1_Grenade", &P::Give_1_Grenade);
}

}  // namespace hedgerow
