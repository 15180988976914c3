# The interface pictures' tables go into the system library. Included from
# assets/CMakeLists.txt, so that the variable can be passed up from there.
add_subdirectory(pictures)
set(STOPMO_SYSTEM_GENERATED ${STOPMO_SYSTEM_GENERATED} ${GEN}/pictures_data.cpp PARENT_SCOPE)
