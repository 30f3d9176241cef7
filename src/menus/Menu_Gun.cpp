/*
 * Registers the gun's values under string names so that the scene can supply them; the class has
 * no behaviour of its own here.
 */
#include "menus/Menu_Gun.h"

namespace hedgerow {

void Menu_Gun::Reflect(TypeBuilder<Menu_Gun>& b) {
  b.Field("ID", &Menu_Gun::ID)
      .Field("gunName", &Menu_Gun::gunName)
      .Field("coinsToUnlock", &Menu_Gun::coinsToUnlock)
      .Field("isLocked", &Menu_Gun::isLocked)
      .Field("power", &Menu_Gun::power)
      .Field("stability", &Menu_Gun::stability)
      .Field("zoom", &Menu_Gun::zoom)
      .Field("capacity", &Menu_Gun::capacity);
}

}  // namespace hedgerow
