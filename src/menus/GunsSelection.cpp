/*
 * Steps through the gun models one at a time and sells those not yet owned for coins. The arrow
 * handlers work out an index and pass it to Show, which switches the models and stats panels,
 * copies the index to Constants::gunSelected and lets ShowButtons pick buy or play from the stored
 * ownership. Frame, BuyGun and CheckGun read that shared index instead of i, so the two have to
 * move together.
 */
#include "menus/GunsSelection.h"

#include "audio/AudioManager.h"
#include "core/Constants.h"
#include "core/SettingsKeys.h"
#include "platform/engine/Engine.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Text.h"

namespace hedgerow {

namespace {

// Gives null for an index outside the list, so lists of different lengths can all be read with one
// gun index. The pointer refers into the list itself and must not be kept across a change of it.
template <class T>
const T* Entry(const std::vector<T>& list, int index) {
  if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
  return &list[index];
}

}  // namespace

void GunsSelection::Reflect(TypeBuilder<GunsSelection>& b) {
  b.Field("guns", &GunsSelection::guns)
      .Field("i", &GunsSelection::i)
      .Field("buyButton", &GunsSelection::buyButton)
      .Field("amountText", &GunsSelection::amountText)
      .Field("playButton", &GunsSelection::playButton)
      .Field("gunsPrice", &GunsSelection::gunsPrice)
      .Field("gunSpecs", &GunsSelection::gunSpecs)
      .Field("gunsNames", &GunsSelection::gunsNames)
      .Field("gunsNameText", &GunsSelection::gunsNameText)
      .Op("LeftPress", &GunsSelection::LeftPress)
      .Op("RightPress", &GunsSelection::RightPress)
      .Op("BuyGun", &GunsSelection::BuyGun)
      .Op("Play", &GunsSelection::Play)
      .Op("CheckGun", &GunsSelection::CheckGun);
}

void GunsSelection::FirstFrame() {
  instance = this;
  Constants::gunSelected = i;
  if (const Ref<GameObject>* model = Entry(guns, 0)) SetActive(*model, true);
  SettingsStore& store = GetEngine().Store();
  // The key of gun 0 stands for the whole set. Only when it is missing are the defaults written,
  // gun 0 owned and guns 1 to 3 not, so purchases from earlier runs survive.
  if (!SettingsKeys::gun.Has(store, 0)) {
    SettingsKeys::gun.Write(store, 0, 1);
    for (int gun = 1; gun < kGunKeys; ++gun) SettingsKeys::gun.Write(store, gun, 0);
  }
  ShowButtons(0);
  i = 0;
}

void GunsSelection::Frame() {
  const std::string* name = Entry(gunsNames, Constants::gunSelected);
  if (gunsNameText) gunsNameText->text = name ? *name : std::string();
  // Written when it changes: a line every frame would only bury the rest of the log.
  if (Constants::gunSelected != loggedGun_) {
    loggedGun_ = Constants::gunSelected;
    GetEngine().GetLog().Info("GunsSelection: gun " + std::to_string(loggedGun_));
  }
}

bool GunsSelection::Owned(int gun) { return SettingsKeys::gun.Read(GetEngine().Store(), gun) == 1; }

void GunsSelection::ShowButtons(int gun) {
  GameObject* priceLabel = amountText ? &amountText->Object() : nullptr;
  if (Owned(gun)) {
    if (priceLabel) priceLabel->SetActive(false);
    SetActive(playButton, true);
    SetActive(buyButton, false);
    return;
  }
  SetActive(buyButton, true);
  if (priceLabel) priceLabel->SetActive(true);
  const int* price = Entry(gunsPrice, gun);
  if (amountText) amountText->text = price ? std::to_string(*price) : std::string();
  SetActive(playButton, false);
}

void GunsSelection::Show(int gun) {
  // Switching everything off first means Show need not know which model was on before.
  for (size_t n = 0; n < guns.size(); ++n) {
    SetActive(guns[n], false);
    if (const Ref<GameObject>* specs = Entry(gunSpecs, static_cast<int>(n))) SetActive(*specs, false);
  }
  i = gun;
  if (const Ref<GameObject>* model = Entry(guns, i)) SetActive(*model, true);
  if (const Ref<GameObject>* specs = Entry(gunSpecs, i)) SetActive(*specs, true);
  Constants::gunSelected = i;
  ShowButtons(i);
}

void GunsSelection::ButtonSound() {
  if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlayButtonSound();
}

void GunsSelection::LeftPress() {
  ButtonSound();
  // From gun 2 this shows gun 1; from gun 0 it gives -1, which becomes 3.
  int gun = i - 1;
  if (gun < 0) gun = kLeftWrapGun;
  Show(gun);
}

void GunsSelection::RightPress() {
  ButtonSound();
  int gun = i + 1;
  if (gun >= static_cast<int>(guns.size())) gun = 0;
  Show(gun);
}

void GunsSelection::BuyGun() {
  ButtonSound();
  const int gun = Constants::gunSelected;
  const int* price = Entry(gunsPrice, gun);
  if (!price) {
    GetEngine().GetLog().Warning("GunsSelection: gun " + std::to_string(gun) + " has no price; not sold");
    return;
  }
  SettingsStore& store = GetEngine().Store();
  const int coins = SettingsKeys::totalCoins.Read(store);
  // A balance equal to the price is enough: 300 coins for a price of 300 leave 0, while 299 change
  // nothing.
  if (coins < *price) return;
  SettingsKeys::gun.Write(store, gun, 1);
  SetActive(buyButton, false);
  SetActive(playButton, true);
  SettingsKeys::totalCoins.Write(store, coins - *price);
}

void GunsSelection::Play() {
  ButtonSound();
  GetEngine().LoadScene(kGameplayScene);  // a missing scene is logged by the engine
}

void GunsSelection::CheckGun() { ShowButtons(Constants::gunSelected); }

}  // namespace hedgerow
