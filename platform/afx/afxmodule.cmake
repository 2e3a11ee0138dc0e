# The module-side part of the class library: each module links it and so carries its own
# module state (its own static data) and the DllMain that starts and stops the module.
vex_object_library(afxmodule SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/module/dllmodule.cpp DEPENDS afx)

# The exports DllGetClassObject and DllCanUnloadNow answered by the module's object factories:
# its source is compiled into the one target that links this (privately, where that target is
# an object library others link in turn).
add_library(afxmodule_exports INTERFACE)
target_sources(afxmodule_exports INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/module/afxfactexports.cpp)
target_link_libraries(afxmodule_exports INTERFACE afx)
