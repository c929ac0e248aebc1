# Two checkouts built by one machine user get one pass phrase, kept outside both in the user's
# configuration folder (mode 0600); an older checkout's own phrase is adopted once; the build
# setting wins. Each case runs under a home folder of its own.
include(${MODULE})
file(REMOVE_RECURSE ${WORK})

function(expect what got wanted)
  if(NOT "${got}" STREQUAL "${wanted}")
    message(FATAL_ERROR "${what}: expected '${wanted}', got '${got}'")
  endif()
endfunction()

function(mode_of file out)
  execute_process(COMMAND stat -c %a ${file} OUTPUT_VARIABLE _mode OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(${out} "${_mode}" PARENT_SCOPE)
endfunction()

function(contents_of file out)
  file(READ ${file} _text)
  set(${out} "${_text}" PARENT_SCOPE)
endfunction()

set(ZINNOA_SAVE_PASSPHRASE "")

# 1. A fresh user: the first checkout makes a phrase in $XDG_CONFIG_HOME, a second checkout (a
#    fresh clone elsewhere) finds the same one; neither checkout holds it.
set(ENV{XDG_CONFIG_HOME} ${WORK}/user1/config)
set(ENV{HOME} ${WORK}/user1/home)
file(MAKE_DIRECTORY ${WORK}/checkoutA ${WORK}/checkoutB)
zinnoa_save_passphrase(first ${WORK}/checkoutA)
zinnoa_save_passphrase(second ${WORK}/checkoutB)
string(LENGTH "${first}" n)
expect("length of a made phrase" "${n}" 27)
expect("the second checkout's phrase" "${second}" "${first}")
set(user1 ${WORK}/user1/config/zinnoa-run/save-passphrase)
contents_of(${user1} kept)
expect("the per-user file" "${kept}" "${first}")
mode_of(${user1} mode)
expect("mode of the per-user file" "${mode}" 600)
foreach(checkout checkoutA checkoutB)
  if(EXISTS ${WORK}/${checkout}/.local/save-passphrase)
    message(FATAL_ERROR "${checkout} holds a pass phrase of its own")
  endif()
endforeach()

# 2. The build setting wins and changes nothing kept.
set(ZINNOA_SAVE_PASSPHRASE "setting-wins:abcdefghijklmn")
zinnoa_save_passphrase(given ${WORK}/checkoutA)
expect("the setting's phrase" "${given}" "setting-wins:abcdefghijklmn")
contents_of(${user1} kept)
expect("the per-user file after a setting" "${kept}" "${first}")
set(ZINNOA_SAVE_PASSPHRASE "")

# 3. A user whose older checkout kept its phrase inside: it is adopted once, then found by every
#    other checkout, and the checkout's own file stays.
set(ENV{XDG_CONFIG_HOME} ${WORK}/user2/config)
set(ENV{HOME} ${WORK}/user2/home)
set(old "older-checkout:0123456789ab")
file(WRITE ${WORK}/checkoutC/.local/save-passphrase "${old}\n")
file(MAKE_DIRECTORY ${WORK}/checkoutD)
zinnoa_save_passphrase(adopted ${WORK}/checkoutC)
zinnoa_save_passphrase(fresh ${WORK}/checkoutD)
expect("the adopted phrase" "${adopted}" "${old}")
expect("a fresh clone after the adoption" "${fresh}" "${old}")
set(user2 ${WORK}/user2/config/zinnoa-run/save-passphrase)
mode_of(${user2} mode)
expect("mode of the adopted per-user file" "${mode}" 600)
# Adopted once: a later change of the checkout's file does not replace the user's phrase.
file(WRITE ${WORK}/checkoutC/.local/save-passphrase "changed-later:0123456789abc")
zinnoa_save_passphrase(again ${WORK}/checkoutC)
expect("the phrase after the checkout's file changed" "${again}" "${old}")

# 4. Without XDG_CONFIG_HOME the folder is ~/.config.
unset(ENV{XDG_CONFIG_HOME})
set(ENV{HOME} ${WORK}/user3/home)
zinnoa_save_passphrase(third ${WORK}/checkoutA)
contents_of(${WORK}/user3/home/.config/zinnoa-run/save-passphrase kept)
expect("the phrase under ~/.config" "${kept}" "${third}")

message(STATUS "save pass phrase: all cases hold")
