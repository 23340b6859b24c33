// Game::Plugin::PlatformToolsIOS: the PlatformTools variant of iOS builds. An iOS package keeps its
// packaged files as plain files inside the application (the packaged root is a readable folder), so
// reads, existence tests and listings go straight to the file system as in PlatformToolsOther, with
// the same checked-chunk read for the unpacking worker. An iOS application cannot start itself
// again, so RestartApp quits it; the activity-only calls answer with their neutral values. This client
// creates the Android variant; the iOS variant is installed where an iOS build is run (the zip-build
// start-up, which is off in the Android build, runs on it). Thread-safe.
#pragma once

#include "launcher/resources/PlatformToolsOther.h"

namespace Game::Plugin {

class PlatformToolsIOS final : public PlatformToolsOther {};

}  // namespace Game::Plugin
