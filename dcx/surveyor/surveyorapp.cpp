// The module's application object: the measuring and fill commands need the drafting resource
// library and the module does not load without it. The modify boundary and fill properties
// classes are registered under their class and program ids already; until the
// module can make them, their class answers "class not available".
#include "afx/olefact.h"
#include "cmdframe/cmdmoduleapp.h"
#include "surveyorids.h"

CCmdModuleApp theApp(kSurveyorResources);

namespace {

COleObjectFactory g_modifyBoundaryFactory(CLSID_KalModBoundaryCmd, nullptr, FALSE, kModBoundaryProgId);
COleObjectFactory g_fillPropertiesFactory(CLSID_KalPropertiesBoundaryFill, nullptr, FALSE,
                                          kPropertiesBoundaryFillProgId);

}  // namespace
