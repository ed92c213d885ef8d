// The model's one reset for tests: its mass, pick and edge-chain state and its link record back to
// their start-up state (the model itself is freed by FreeModel).
#pragma once

void ResetModelForTest();
