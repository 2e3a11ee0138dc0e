/*
 * Supplies the run-time class information that links VexLumoValueSet to VexValueSet.
 */
#include "control/vexlumovalueset.h"

IMPLEMENT_DYNAMIC(VexLumoValueSet, VexValueSet)
