/*
 * Builds the address by plain concatenation, so characters such as & or # in version pass through
 * unchanged.
 */
#include "update_address.h"

#include "build_info.h"

namespace quillmar {

std::string updateAddress(std::string_view version) {
  std::string address = "http://";
  address.append(build_info::kHost).append("/?qq=").append(build_info::kProgramId).append(version);
  return address;
}

}  // namespace quillmar
