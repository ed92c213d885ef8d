// What the document calls in the layers above it, registered by those layers at start-up.
// Empty until then: every caller skips a null entry.
#include "document/document_links.h"

DocumentLinks gDocumentLinks = {};
