#include "engine/audio.h"
