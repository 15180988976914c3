# The files a fresh drive C: is seeded with, carried inside the programs.
# One line per file: its DOS name, the built file, the target that builds it.
set(SHIPPED
  STPXT.PIC  ${GEN}/stpxt.pic  title_picture
  K_CARD.DRV ${GEN}/k_card.drv driver_image
)

add_executable(embed_shipped ${CMAKE_CURRENT_LIST_DIR}/embed.cpp)

set(shipped_args)
set(shipped_paths)
set(shipped_targets)
list(LENGTH SHIPPED n)
math(EXPR last "${n} - 1")
foreach(i RANGE 0 ${last} 3)
  math(EXPR p "${i} + 1")
  math(EXPR t "${i} + 2")
  list(GET SHIPPED ${i} name)
  list(GET SHIPPED ${p} path)
  list(GET SHIPPED ${t} target)
  list(APPEND shipped_args "${name}=${path}")
  list(APPEND shipped_paths ${path})
  list(APPEND shipped_targets ${target})
endforeach()

add_custom_command(
  OUTPUT ${GEN}/shipped_files.cpp
  COMMAND embed_shipped ${GEN}/shipped_files.cpp ${shipped_args}
  DEPENDS embed_shipped ${shipped_paths}
  COMMENT "Embedding the shipped files"
  VERBATIM)
add_custom_target(host_assets DEPENDS ${GEN}/shipped_files.cpp)
add_dependencies(host_assets ${shipped_targets})

set(STOPMO_HOST_GENERATED ${GEN}/shipped_files.cpp PARENT_SCOPE)
