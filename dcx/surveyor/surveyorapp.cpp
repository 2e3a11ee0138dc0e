// The module's application object: the measuring and fill commands need the drafting resource
// library and the module does not load without it. The fill properties class is registered
// under its class and program id already; until the module can make it, its class answers
// "class not available".
#include "afx/olefact.h"
#include "cmdframe/cmdmoduleapp.h"
#include "surveyorids.h"

CCmdModuleApp theApp(kSurveyorResources);

namespace {

COleObjectFactory g_fillPropertiesFactory(CLSID_KalPropertiesBoundaryFill, nullptr, FALSE,
                                          kPropertiesBoundaryFillProgId);

}  // namespace
