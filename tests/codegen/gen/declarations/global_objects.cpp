// User global variables
NQ_User__u70b9_t _u539f_u70b9;
NQ_User__u70b9_t _u526f_u672c;

// Global variables initialization function
void __NQ_InitGlobalVariables() {
    _u526f_u672c = NQ_User__u70b9_t();
}
