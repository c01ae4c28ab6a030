#include "machine/FrutasBtn.h"
