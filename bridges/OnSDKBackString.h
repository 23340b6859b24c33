// Game.SDK.OnSDKBackString: the script callback type of the publisher-SDK bridge. A script function
// taking one text (jsonData) and returning nothing, held as a counted handle that is tested for
// life before every call, so a callback whose VM is gone is skipped.
#pragma once

#include "lua/FunctionHandle.h"

namespace Game::SDK {

using OnSDKBackString = lua::FunctionHandle;

}  // namespace Game::SDK
