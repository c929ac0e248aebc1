# The save pass phrase: 27 characters, the same for all nine save files. It never enters the
# source tree and is never printed.
#
#   zinnoa_save_passphrase(<out-var> <checkout-dir>)
#
# The ZINNOA_SAVE_PASSPHRASE setting wins. Without it the phrase is the machine user's own, kept
# outside every checkout in $XDG_CONFIG_HOME/zinnoa-run/save-passphrase (else
# ~/.config/zinnoa-run/save-passphrase, mode 0600), so that every build of any checkout on this
# machine reads the same saves. The first build that finds none adopts the checkout's own
# .local/save-passphrase, where older builds kept it, so no saves are lost; when there is none
# either, a new phrase is made from random bytes. Works in script mode too (the tests run it so).

# The per-user file that holds the pass phrase.
function(zinnoa_user_passphrase_file out)
  if(DEFINED ENV{XDG_CONFIG_HOME} AND IS_ABSOLUTE "$ENV{XDG_CONFIG_HOME}")
    set(_config "$ENV{XDG_CONFIG_HOME}")
  elseif(DEFINED ENV{HOME} AND NOT "$ENV{HOME}" STREQUAL "")
    set(_config "$ENV{HOME}/.config")
  else()
    message(FATAL_ERROR "Neither XDG_CONFIG_HOME nor HOME is set, so there is no place for the "
                        "save pass phrase; set ZINNOA_SAVE_PASSPHRASE (27 characters)")
  endif()
  set(${out} "${_config}/zinnoa-run/save-passphrase" PARENT_SCOPE)
endfunction()

function(zinnoa_new_passphrase out)
  set(_alphabet "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789@%")  # 64
  file(READ /dev/urandom _random LIMIT 27 HEX)
  string(LENGTH "${_random}" _random_len)
  if(NOT _random_len EQUAL 54)
    message(FATAL_ERROR "Cannot read random bytes to make a save pass phrase; "
                        "set ZINNOA_SAVE_PASSPHRASE (27 characters)")
  endif()
  set(_pp "")
  foreach(i RANGE 0 52 2)
    string(SUBSTRING "${_random}" ${i} 2 _byte)
    math(EXPR _index "0x${_byte} % 64")
    string(SUBSTRING "${_alphabet}" ${_index} 1 _char)
    string(APPEND _pp "${_char}")
  endforeach()
  set(${out} "${_pp}" PARENT_SCOPE)
endfunction()

# Writes the phrase into the per-user file, readable by its owner only.
function(zinnoa_keep_passphrase file phrase)
  get_filename_component(_dir "${file}" DIRECTORY)
  file(MAKE_DIRECTORY "${_dir}")
  file(CHMOD "${_dir}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  # Made empty and private first, so the phrase is never in a file others may read.
  file(WRITE "${file}" "")
  file(CHMOD "${file}" PERMISSIONS OWNER_READ OWNER_WRITE)
  file(WRITE "${file}" "${phrase}")
endfunction()

function(zinnoa_save_passphrase out checkout)
  set(_checkout_file "${checkout}/.local/save-passphrase")
  if(NOT "${ZINNOA_SAVE_PASSPHRASE}" STREQUAL "")
    set(_pp "${ZINNOA_SAVE_PASSPHRASE}")
    message(STATUS "Save pass phrase: from the ZINNOA_SAVE_PASSPHRASE setting")
  else()
    zinnoa_user_passphrase_file(_user_file)
    if(EXISTS "${_user_file}")
      file(READ "${_user_file}" _pp)
      string(STRIP "${_pp}" _pp)
      message(STATUS "Save pass phrase: from ${_user_file}")
    elseif(EXISTS "${_checkout_file}")
      file(READ "${_checkout_file}" _pp)
      string(STRIP "${_pp}" _pp)
      zinnoa_keep_passphrase("${_user_file}" "${_pp}")
      message(STATUS "Save pass phrase: the one of this checkout (${_checkout_file}) is now kept "
                     "for every build of this machine user in ${_user_file}")
    else()
      zinnoa_new_passphrase(_pp)
      zinnoa_keep_passphrase("${_user_file}" "${_pp}")
      message(STATUS "Save pass phrase: none given, so a new one was made into ${_user_file} "
                     "(keep it: saves written with it need it to be read)")
    endif()
    if(NOT CMAKE_SCRIPT_MODE_FILE)
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_user_file}")
    endif()
  endif()
  string(LENGTH "${_pp}" _pp_len)
  if(NOT _pp_len EQUAL 27)
    message(FATAL_ERROR "The save pass phrase must have 27 characters, this one has ${_pp_len}")
  endif()
  set(${out} "${_pp}" PARENT_SCOPE)
endfunction()
