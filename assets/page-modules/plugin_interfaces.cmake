# The plug-ins' page modules, one a plug-in in the order the program registers its plug-ins:
# each attaches window.__QUENDA__.<property> with a function per operation. Every module is made
# from plugin_interface.js.in; quenda_page_module(<plug-in> <property> <operation>...) appends
# the made file to QUENDA_PAGE_MODULES.

set(QUENDA_PAGE_MODULES)
function(quenda_page_module plugin property)
  list(TRANSFORM ARGN PREPEND "'")
  list(TRANSFORM ARGN APPEND "'")
  list(JOIN ARGN ", " OPERATIONS)
  set(PLUGIN ${plugin})
  set(PROPERTY ${property})
  list(LENGTH QUENDA_PAGE_MODULES index)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/page-modules/${index}-${plugin}.js)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/plugin_interface.js.in ${output} @ONLY)
  set(QUENDA_PAGE_MODULES ${QUENDA_PAGE_MODULES} ${output} PARENT_SCOPE)
endfunction()

quenda_page_module(autostart autostart enable disable is_enabled)
quenda_page_module(clipboard clipboard clear read_image read_text write_html write_image write_text)
quenda_page_module(dialog dialog ask confirm message open save)
quenda_page_module(fs fs
  copy_file create exists fstat ftruncate lstat mkdir open read read_dir read_file read_text_file
  read_text_file_lines read_text_file_lines_next remove rename seek stat truncate unwatch watch
  write write_file write_text_file)
quenda_page_module(global-shortcut globalShortcut is_registered register unregister unregister_all)
quenda_page_module(http http fetch fetch_cancel fetch_read_body fetch_send)
quenda_page_module(notification notification
  batch cancel check_permissions create_channel delete_channel get_active get_pending
  is_permission_granted list_channels notify permission_state register_action_types
  register_listener remove_active request_permission show)
quenda_page_module(os os platform version family os_type arch locale hostname exe_extension)
quenda_page_module(process process exit restart)
quenda_page_module(shell shell open)
quenda_page_module(store store
  clear create_store delete entries get has keys length load reset save set values)
quenda_page_module(updater updater check download download_and_install install)
quenda_page_module(window-state windowState filename restore_state save_window_state)
