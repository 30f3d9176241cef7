#pragma once
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace hedgerow {

class MainMenu_ViewPresenter;
class LevelSelection_ViewPresenter;
class TopPanel_ViewPresenter;

// The menu scene's controller: the references to every panel, the navigation stack, and the
// choice on scene start between the main menu and (after a mission's "Next") the gun screen.
// Lives one scene.
class MenuManager : public Component {
 public:
  // The live controller, set when created.
  static inline Ref<MenuManager> Instance;

  static constexpr const char* kMenuScene = "MainMenu";

  Ref<GameObject> ad_Loading;  // the ad-loading overlay (FakeLoadingAdHandler)
  Ref<GameObject> nativeAD_MainMenu_GB;
  Ref<GameObject> _modeSelection;  // the chapter screen
  // Level lists of modes 0, 1, 2, 7, 8 and 9.
  Ref<GameObject> _levelSelection_Panel_1;
  Ref<GameObject> _levelSelection_Panel_2;
  Ref<GameObject> _levelSelection_Panel_3;
  Ref<GameObject> _levelSelection_Panel_6;
  Ref<GameObject> _levelSelection_Panel_7;
  Ref<GameObject> _levelSelection_Panel_8;
  Ref<MainMenu_ViewPresenter> MainMenuPanel;
  Ref<LevelSelection_ViewPresenter> _levelSelection_Panel;  // hidden at scene start
  Ref<TopPanel_ViewPresenter> TopPanel;
  // The gun screen's object; this controller only shows and hides it.
  Ref<GameObject> GunSelectionPanel;
  Ref<GameObject> loadingScreen;
  Ref<GameObject> modeSelection;  // hidden by the back button with the other panels
  // Panels to return to; one scene, empty at scene start.
  std::vector<Ref<GameObject>> menuStack;
  // The consent pop-up and its button states.
  Ref<GameObject> SettingsPopup;
  Ref<GameObject> GDPRPopup;
  Ref<GameObject> AccetptButton;
  Ref<GameObject> AfterAccetpt;
  Ref<GameObject> OkButton;
  Ref<GameObject> AfterOk;

  void Created() override;
  void FirstFrame() override;

  void OnClick_LevelMode(int mode);
  // Shows the loading screen and loads the scene in the background, activating it when loaded.
  void LoadScene(std::string sceneName);
  // The closing action that the chapter screen and the level lists hand to the ad-loading overlay.
  void Ad_Loading_CallBack();
  void OnWithdrawButtonClicked();
  void OnSettingsYesClicked();

  // The level list of a mode on this controller; empty for modes without one.
  Ref<GameObject> LevelSelectionPanelOfMode(int mode) const;
  // All six level lists, in mode order.
  std::vector<Ref<GameObject>> LevelSelectionPanels() const;

  void PushMenu(GameObject* panel);
  // Pops the top of the stack; empty when the stack is.
  Ref<GameObject> PopMenu();

  static void Reflect(TypeBuilder<MenuManager>& b);
};

}  // namespace hedgerow
