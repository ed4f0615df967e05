# Assembles the installation package from the program folder, the setup programs and
# the prepared page texts and pictures. Run with cmake -P at every build, so the lists
# always name what the program folder holds now.
#
#   PROGRAM_DIR  the program folder (build/Tastino)
#   PACKAGE_DIR  the package folder to (re)build (build/package)
#   SETUP_DIR    where tvkInstall and tvkUnInstall were built
#   ART_DIR      the four pictures and the three page texts
#   CONFIG_TEMPLATE, VERSION, INSTALLER, UNINSTALLER

cmake_minimum_required(VERSION 3.25)

foreach(var PROGRAM_DIR PACKAGE_DIR SETUP_DIR ART_DIR CONFIG_TEMPLATE VERSION INSTALLER UNINSTALLER)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "MakePackage: ${var} is not set")
  endif()
endforeach()

set(PROGRAM Tastino)
# Names of the package's own files: a program file of the same name at the top of the
# program folder would be overwritten by them.
set(OWN_FILES config.txt files.txt dirs.txt wellcome.txt licence.txt final.txt
    instA.jpg instB.jpg instC.jpg instD.jpg basic.txt ${INSTALLER} ${UNINSTALLER})

file(REMOVE_RECURSE ${PACKAGE_DIR})
file(MAKE_DIRECTORY ${PACKAGE_DIR})

file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE ${PROGRAM_DIR} ${PROGRAM_DIR}/*)
list(SORT entries)
set(dirs "")
set(files "")
foreach(entry ${entries})
  if(IS_DIRECTORY ${PROGRAM_DIR}/${entry})
    list(APPEND dirs ${entry})
    continue()
  endif()
  # What the tutor writes while it runs belongs to the user, not to the package.
  if(entry MATCHES "^(log|students)/")
    continue()
  endif()
  if(entry IN_LIST OWN_FILES)
    message(FATAL_ERROR "MakePackage: the program folder holds ${entry}, a name of the package itself")
  endif()
  list(APPEND files ${entry})
endforeach()

# Copy the program folder's files and folders.
foreach(dir ${dirs})
  file(MAKE_DIRECTORY ${PACKAGE_DIR}/${dir})
endforeach()
foreach(file ${files})
  get_filename_component(sub ${file} DIRECTORY)
  file(COPY ${PROGRAM_DIR}/${file} DESTINATION ${PACKAGE_DIR}/${sub})
endforeach()
file(COPY ${SETUP_DIR}/${INSTALLER} ${SETUP_DIR}/${UNINSTALLER} DESTINATION ${PACKAGE_DIR})
foreach(art instA.jpg instB.jpg instC.jpg instD.jpg wellcome.txt licence.txt final.txt)
  file(COPY ${ART_DIR}/${art} DESTINATION ${PACKAGE_DIR})
endforeach()

# The lists: relative paths with backslashes, one per line, CR LF.
set(dirs_text "")
foreach(dir ${dirs})
  string(REPLACE "/" "\\" dir "${dir}")
  string(APPEND dirs_text "${dir}\r\n")
endforeach()
set(files_text "")
foreach(file ${files} ${UNINSTALLER} config.txt files.txt dirs.txt)
  string(REPLACE "/" "\\" file "${file}")
  string(APPEND files_text "${file}\r\n")
endforeach()
file(WRITE ${PACKAGE_DIR}/dirs.txt "${dirs_text}")
file(WRITE ${PACKAGE_DIR}/files.txt "${files_text}")

# The tutor needs no shared system files (its libraries come with the system), so the
# package has no "systemfiles.txt" and no "system32".
file(READ ${CONFIG_TEMPLATE} config)
string(REPLACE "@VERSION@" "${VERSION}" config "${config}")
string(REPLACE "@PROGRAM@" "${PROGRAM}" config "${config}")
string(REPLACE "\n" "\r\n" config "${config}")
# "config.txt" is Windows-1250 like every text of the package; the template is UTF-8 and holds
# no other letters beyond ASCII than the German ones.
foreach(letter "ä:228" "ö:246" "ü:252" "Ä:196" "Ö:214" "Ü:220" "ß:223")
  string(REPLACE ":" ";" letter "${letter}")
  list(GET letter 0 utf8)
  list(GET letter 1 code)
  string(ASCII ${code} cp1250)
  string(REPLACE "${utf8}" "${cp1250}" config "${config}")
endforeach()
file(WRITE ${PACKAGE_DIR}/config.txt "${config}")

list(LENGTH files count)
message(STATUS "Package: ${count} program files, installer and uninstaller in ${PACKAGE_DIR}")
