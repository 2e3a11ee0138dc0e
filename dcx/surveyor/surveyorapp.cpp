// The module's application object: the measuring and fill commands need the drafting resource
// library and the module does not load without it.
#include "cmdframe/cmdmoduleapp.h"
#include "surveyorids.h"

CCmdModuleApp theApp(kSurveyorResources);
