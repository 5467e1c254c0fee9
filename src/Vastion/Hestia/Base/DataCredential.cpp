/*
 * Stores the e-mail and password by moving the caller's by-value string into place.
 */
#include "Vastion/Hestia/Base/DataCredential.h"

#include <utility>

namespace vastion {

void DataCredential::SetEmail(std::string value) { email = std::move(value); }

void DataCredential::SetPassword(std::string value) { password = std::move(value); }

}  // namespace vastion
