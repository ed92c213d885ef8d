// What the model needs from the layers above it: the part view's link record, gModelViewLinks
// (model_view_links.h, filled by RegisterViewLinks). Its calls into the document go through
// the narrow interface from_document.h, which the document defines.
#pragma once
#include "model/model_view_links.h"
