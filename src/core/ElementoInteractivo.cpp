#include "core/ElementoInteractivo.h"

// The fake clicks are kept as no-ops in the header: the controls that call them need no behaviour.
