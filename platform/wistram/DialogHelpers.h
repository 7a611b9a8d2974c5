#pragma once

class CDialog;

// Puts the focus back on a dialog's control after its value was refused.
void ReselectControl(CDialog* dialog, int id);
