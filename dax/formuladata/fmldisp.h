// The member tables the engine builds the three classes' IDispatch from.
#pragma once

void RegisterFormulaDispatchTables();
void UnregisterFormulaDispatchTables();
