#include "wallet/Club_veralto.h"
