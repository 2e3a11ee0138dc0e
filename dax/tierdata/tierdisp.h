// The member tables the engine builds the five wrapper classes' IDispatch from.
#pragma once

void RegisterTierDispatchTables();
void UnregisterTierDispatchTables();
