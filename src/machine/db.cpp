#include "machine/db.h"
