// The frame's one wiring point: every link entry the frame provides to the layers below it.
#pragma once

// Fills the frame's entries of the link records (settings, document, edit, part, rebuild), the
// view's own links, the snap grid's settings link, the part view's links and the allocator's
// failure message. Called once at start-up, before the frame is made.
void RegisterFrameLinks();
