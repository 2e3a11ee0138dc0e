// Everything of the engine's utility library: texts, error reports, units, localized
// resource libraries, object creation and the memory helpers.
#pragma once

#include "basekit/cocreate.h"
#include "basekit/errors.h"
#include "basekit/localeres.h"
#include "basekit/plex.h"
#include "basekit/units.h"
#include "basekit/usertext.h"
#include "basekit/vallocstore.h"
#include "basekit/vexarray.h"
