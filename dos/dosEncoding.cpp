/* Placeholder: the code-page encoding is being written. */
#include "dos.h"
void DosSetSystemEncoding(void) {}
