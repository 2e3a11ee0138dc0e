/*
 * A unit edit constructed for lengths, with its own window class aliased to EDIT.
 */
#include "control/vexdistanceedit.h"

#include "classalias.h"

IMPLEMENT_DYNAMIC(VexDistanceEdit, VexUnitEdit)

VexDistanceEdit::VexDistanceEdit() : VexUnitEdit(UOM_TYPE_LENGTH) {}

BOOL VexDistanceEdit::RegisterControlClass() { return CtlRegisterClassAlias(kClassName, L"EDIT"); }
