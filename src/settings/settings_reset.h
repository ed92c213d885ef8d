// The settings layer's one reset for tests: the store, every option record, the dialog helpers'
// brush and the link record back to their start-up state.
#pragma once

void ResetSettingsForTest();
