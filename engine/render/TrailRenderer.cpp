#include "engine/render/TrailRenderer.h"
