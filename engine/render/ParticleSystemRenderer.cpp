#include "engine/render/ParticleSystemRenderer.h"
