#include "render/scene/SceneVolumeChild.h"

#include "render/scene/GrassInstanceVolume.h"
#include "render/scene/LodVolume.h"
