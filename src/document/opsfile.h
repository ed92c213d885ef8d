// Reading a part from its operations file (.QXO): tagged, checksummed records of every file
// version, converted to the current records, into the document's lists, header, notes and stock.
#pragma once

// 1 on success. On 0 the reader has shown its message (or none when the file did not open) and
// the document's lists, header, information, notes and stock are as they were before the call:
// nothing half-read is left. The caller reports that the file cannot be read.
int ReadOperationsFile(const char* path);
