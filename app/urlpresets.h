#pragma once

// The form's URL presets live with the batch core, where the command line finds them too.
#include "generation/urlpresets.h"
