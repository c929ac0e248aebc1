// screenshots come later
