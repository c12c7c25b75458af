# Subsystems whose top-level sources are free of widgets: they build the core library.
# Widget classes of these subsystems live in their "ui/" subfolder.
set(VELLUMARCH_CORE_SUBSYSTEMS
  platform model browser fileops progress tags archive dropzone rename info commands panetabs preferences)
# Subsystems that are widgets through and through: they build the UI library.
set(VELLUMARCH_UI_SUBSYSTEMS
  views column pane window app sidebar tabs)

# Collects the sources of the given subsystems below ROOT; RELATIVE_DIR is appended to each
# subsystem folder ("" or "ui").
function(vellumarch_collect out root relative_dir)
  set(files)
  foreach(sub IN LISTS ARGN)
    set(dir "${root}/${sub}")
    if(relative_dir)
      set(dir "${dir}/${relative_dir}")
    endif()
    file(GLOB found CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.h")
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()
