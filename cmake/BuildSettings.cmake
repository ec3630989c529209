# Build settings of the game, written into a generated header at configure time.
# The salt, the clock password and the record prefixes protect local records from casual
# editing; files written by one build are read only by a build with the same values.

set(QB_VERSION_FORMATTED "0.17.0 (b2808) (0.17.0) (Store) (Release)" CACHE STRING "Version text shown to players")
set(QB_VERSION_RAW_NUMBER 1700000 CACHE STRING "Version as one comparable integer")
set(QB_GIT_BRANCH_NAME "0.17.0" CACHE STRING "Release branch the build is cut from")
# QB_BUILD_ENVIRONMENT (the top-level setting, lower case in object-store paths) also names
# BuildInfo's environment; it is matched to the enumeration's name ignoring case.
set(QB_BUILD_ENVIRONMENT store CACHE STRING "Lower-case build environment name in object-store paths")
set(QB_PACKAGE_IDENTIFIER "org.qbgame.bubbleshooter" CACHE STRING "Application package identifier")
set(QB_FILE_SALT_HEX "5a1e7c3b9d04f682" CACHE STRING "8-byte key-derivation salt of encrypted files, as 16 hex digits")
set(QB_CLOCK_PASSWORD "tpsvc-7f3e91c2a4b85d60" CACHE STRING "Password of the clock state file")
set(QB_REQUEST_RECORD_PREFIX "qbReqRec7d2f9a1c4" CACHE STRING "17-character suffix of kept backend request prefixes")
set(QB_PLAYER_DATA_PREFIX "qbPlayerData5e8b3c71" CACHE STRING "20-character prefix of the player account record")
# The hosts whose https addresses the game may open in the system browser (comma-separated).
# Address texts come in downloaded bundles, so the list is a build setting, never content.
set(QB_URL_ALLOWED_HOSTS "www.qbgame.org" CACHE STRING "Comma-separated hosts of https addresses the game may open")

if(NOT QB_VERSION_RAW_NUMBER MATCHES "^[0-9]+$")
  message(FATAL_ERROR "QB_VERSION_RAW_NUMBER must be a non-negative integer")
endif()
if(NOT QB_FILE_SALT_HEX MATCHES "^[0-9a-fA-F]+$")
  message(FATAL_ERROR "QB_FILE_SALT_HEX must be 16 hex digits")
endif()
string(LENGTH "${QB_FILE_SALT_HEX}" qb_len)
if(NOT qb_len EQUAL 16)
  message(FATAL_ERROR "QB_FILE_SALT_HEX must be 16 hex digits (8 bytes)")
endif()
string(LENGTH "${QB_REQUEST_RECORD_PREFIX}" qb_len)
if(NOT qb_len EQUAL 17)
  message(FATAL_ERROR "QB_REQUEST_RECORD_PREFIX must be 17 characters")
endif()
string(LENGTH "${QB_PLAYER_DATA_PREFIX}" qb_len)
if(NOT qb_len EQUAL 20)
  message(FATAL_ERROR "QB_PLAYER_DATA_PREFIX must be 20 characters")
endif()
set(QB_BUILD_ENVIRONMENT_NAME "")
string(TOLOWER "${QB_BUILD_ENVIRONMENT}" qb_env_lower)
foreach(qb_name QA Store Staging Editor Development)
  string(TOLOWER "${qb_name}" qb_name_lower)
  if(qb_env_lower STREQUAL qb_name_lower)
    set(QB_BUILD_ENVIRONMENT_NAME ${qb_name})
  endif()
endforeach()
if(NOT QB_BUILD_ENVIRONMENT_NAME)
  message(FATAL_ERROR "QB_BUILD_ENVIRONMENT must be one of qa, store, staging, editor, development")
endif()
if(NOT QB_URL_ALLOWED_HOSTS MATCHES "^[A-Za-z0-9., -]*$")
  message(FATAL_ERROR "QB_URL_ALLOWED_HOSTS must be host names separated by commas")
endif()
foreach(qb_var QB_VERSION_FORMATTED QB_GIT_BRANCH_NAME QB_PACKAGE_IDENTIFIER
        QB_CLOCK_PASSWORD QB_REQUEST_RECORD_PREFIX QB_PLAYER_DATA_PREFIX)
  if("${${qb_var}}" MATCHES "[\"\\\\]|\n")
    message(FATAL_ERROR "${qb_var} must not contain quotes, backslashes or line breaks")
  endif()
endforeach()

# The source revision: the commit checked out, 40 zeros outside a checkout.
set(QB_GIT_COMMIT_ID "0000000000000000000000000000000000000000")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse HEAD WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                  OUTPUT_VARIABLE qb_head RESULT_VARIABLE qb_rc OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(qb_rc EQUAL 0 AND qb_head MATCHES "^[0-9a-f]+$")
    set(QB_GIT_COMMIT_ID "${qb_head}")
    # Configure again when HEAD moves, so the constant follows new commits.
    foreach(qb_ref HEAD)
      execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --git-path ${qb_ref} WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                      OUTPUT_VARIABLE qb_path OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      get_filename_component(qb_path "${qb_path}" ABSOLUTE BASE_DIR ${CMAKE_SOURCE_DIR})
      if(EXISTS "${qb_path}")
        set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${qb_path}")
      endif()
    endforeach()
    execute_process(COMMAND ${GIT_EXECUTABLE} symbolic-ref -q HEAD WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                    OUTPUT_VARIABLE qb_branch_ref OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(qb_branch_ref)
      execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --git-path ${qb_branch_ref} WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                      OUTPUT_VARIABLE qb_path OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      get_filename_component(qb_path "${qb_path}" ABSOLUTE BASE_DIR ${CMAKE_SOURCE_DIR})
      if(EXISTS "${qb_path}")
        set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${qb_path}")
      endif()
    endif()
  endif()
endif()

# The salt as a C++ byte list.
string(REGEX REPLACE "([0-9a-fA-F][0-9a-fA-F])" "0x\\1, " QB_FILE_SALT_BYTES "${QB_FILE_SALT_HEX}")

configure_file(${CMAKE_SOURCE_DIR}/cmake/BuildSettings.hpp.in
               ${CMAKE_BINARY_DIR}/generated/foundation/environment/BuildSettingsValues.hpp @ONLY)
