#include "engine/render/Skybox.h"
