# Build settings of the publisher-SDK bridge, and what its sources need beyond the folder's DEPS.
# Included from bridges/CMakeLists.txt after vessa_bridges is declared.
#
# The application secret sent to the publisher SDK and the key and initialisation vector of the
# review-build event report are settings, not literals in code: the SDK back end and the review
# gateway must hold the same values, and a build for another publisher account changes them here.
# They are compiled into a generated header and never logged.
set(VESSA_SDK_APP_SECRET "q7Tz4m" CACHE STRING
    "Publisher SDK application secret: 6 printable ASCII characters")
set(VESSA_SDK_REPORT_AES_KEY "R3vGw8LkP2sNq6Xd" CACHE STRING
    "AES-128 key of the review event report body: 16 printable ASCII characters")
set(VESSA_SDK_REPORT_AES_IV "Hc5Jm1Tb9Wf4Yz7E" CACHE STRING
    "Initialisation vector of the review event report body: 16 printable ASCII characters")

function(_vessa_sdk_setting_bytes var length out)
  string(LENGTH "${${var}}" _len)
  if(NOT _len EQUAL ${length} OR NOT "${${var}}" MATCHES "^[ -~]+$")
    message(FATAL_ERROR "${var} must be exactly ${length} printable ASCII characters")
  endif()
  # A byte list, so that no character of the setting needs escaping in C++.
  string(HEX "${${var}}" _hex)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1, " _bytes "${_hex}")
  set(${out} "${_bytes}" PARENT_SCOPE)
endfunction()

_vessa_sdk_setting_bytes(VESSA_SDK_APP_SECRET 6 VESSA_SDK_APP_SECRET_BYTES)
_vessa_sdk_setting_bytes(VESSA_SDK_REPORT_AES_KEY 16 VESSA_SDK_REPORT_AES_KEY_BYTES)
_vessa_sdk_setting_bytes(VESSA_SDK_REPORT_AES_IV 16 VESSA_SDK_REPORT_AES_IV_BYTES)

set(_vessa_sdk_generated ${CMAKE_CURRENT_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/SdkBuildSettings.h.in
               ${_vessa_sdk_generated}/bridges/SdkBuildSettings.h @ONLY)

if(TARGET vessa_bridges)
  get_target_property(_vessa_bridges_type vessa_bridges TYPE)
  if(NOT _vessa_bridges_type STREQUAL "INTERFACE_LIBRARY")
    # Public: the SDK stand-in and the tests' review gateway check against the same settings.
    # vessa_io: the engine's web request, which posts the report's upload.
    target_include_directories(vessa_bridges PUBLIC ${_vessa_sdk_generated})
    target_link_libraries(vessa_bridges PUBLIC vessa_io vessa_launcher_startup vessa_launcher_log
                          vessa_launcher_settings vessa_crypto vessa_prefs
                          nlohmann_json::nlohmann_json)
  endif()
endif()
