#pragma once

// Included by every header of a service stand-in or of its controls. Those are for the runtime,
// the tests and the runner; the game reaches its services only through their interfaces
// (Services.h), and its libraries are built without this definition, so a game file that
// includes a stand-in does not build.
#ifndef HEDGEROW_STAND_INS
#error "service stand-ins and their controls are not for game code: use the service interfaces of Services.h"
#endif
