// Everything of the preference library.
#pragma once

#include "prefkeeper/cmdassocprefs.h"
#include "prefkeeper/preferences.h"
#include "prefkeeper/prefschange.h"
#include "prefkeeper/prefscolor.h"
#include "prefkeeper/prefsdimension.h"
#include "prefkeeper/prefsdispctl.h"
#include "prefkeeper/prefhelper.h"
#include "prefkeeper/prefsannotation.h"
#include "prefkeeper/prefslocate.h"
#include "prefkeeper/prefsoffset.h"
#include "prefkeeper/prefstessel.h"
#include "prefkeeper/prefstextbox.h"
